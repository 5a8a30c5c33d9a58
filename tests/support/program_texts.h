#pragma once

namespace qv::test {

// Texts of the program that the tests of many editors look for on the screen, as the screen
// shows them (the error line's leading BEL and trailing CR LF are not shown).

// The main menu's question when RETURN leaves with unsaved changes.
inline constexpr const char* exit_question = "Exit Without Saving Any Changes?";
// The error line after a key a menu or page does not take.
inline constexpr const char* invalid_key = " Invalid Key, Try Again";
// The error line after a number out of range or not a number.
inline constexpr const char* invalid_number = " Invalid Number, Try Again";

// The error line after a number entry that failed or is out of range, where no second try
// follows.
inline constexpr const char* invalid_value = "Invalid Value";

}  // namespace qv::test
