#pragma once

#include <term.h>

#include <optional>
#include <string>

namespace qv {

// The functions and variables of ncurses' terminal library that reading a host terminal's
// capabilities needs, each found by its name in the loaded library.
struct TerminfoLibrary {
  int (*setup)(const char* name, int fd, int* error) = nullptr;  // setupterm
  char* (*get_string)(const char* capname) = nullptr;            // tigetstr
  int (*get_flag)(const char* capname) = nullptr;                // tigetflag
  char* (*format)(const char* pattern, ...) = nullptr;           // tiparm
  TERMINAL* (*set_current)(TERMINAL* terminal) = nullptr;        // set_curterm
  int (*free_terminal)(TERMINAL* terminal) = nullptr;            // del_curterm
  TERMINAL** current = nullptr;                                  // cur_term
  const char* const* string_names = nullptr;                     // strnames
  const char* names = nullptr;  // ttytype: the names of the entry setup found, '|' between them
};

// The soname of the terminal library the program was built against.
extern const char* const terminfo_soname;

// Loads the library of that name; nothing, with what went wrong in `error`, when it is missing or
// lacks a name.
std::optional<TerminfoLibrary> load_terminfo_library(const char* soname, std::string& error);

// The build's terminal library. A program linked whole has it inside; a dynamically linked one
// loads it the first time a host terminal's strings are read and keeps it for the process: only
// translating for the host terminal needs it, and every library linked is paid for at each
// start. Null, with the reason in `error`, when it cannot be loaded.
const TerminfoLibrary* terminfo_library(std::string& error);

}  // namespace qv
