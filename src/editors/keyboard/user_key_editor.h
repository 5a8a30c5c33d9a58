#pragma once

namespace qv {
struct Session;
}

namespace qv::keyboard {

// The keyboard menu's F4 and F9: the list of user keys and the changes of one of them.
void show_user_keys(Session& session);
void change_user_key(Session& session);

}  // namespace qv::keyboard
