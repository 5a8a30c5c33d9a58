#pragma once

#include <string>
#include <string_view>

namespace qv {

// A line of plain text as roff input: backslashes stay backslashes and a leading dot or quote
// does not start a request.
std::string roff_text(std::string_view line);

// The manual page: the template with @VERSION@, @PC_KEYS@, @H19_KEYS@ and @KEY_SCRIPTS@ filled
// from the program's own key tables and key-script notation, so that the page cannot differ from
// what --help-keys shows.
std::string man_page(std::string_view page_template, std::string_view version);

}  // namespace qv
