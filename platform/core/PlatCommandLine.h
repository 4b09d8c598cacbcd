#pragma once
// The program's command line, and the files named on it: what a file
// manager or a shell hands the editor to open (the desktop entry starts it
// with every chosen file as an argument).
//
// The arguments are read from the kernel's record of this process
// (/proc/self/cmdline), so no caller has to pass main's argv along.
// Paths stay the bytes the file system holds (UTF-8 on every desktop we run
// on): converting them would stop a name in another encoding from naming
// its file.
//
// Threads: any; nothing is cached. Nothing here throws.

#include <string>
#include <vector>

// The arguments after the program's name, as given; empty when unreadable.
std::vector<std::string> PlatGetCommandLineArguments();
// The name the program was started by: the last component of its first
// argument ("prog" for "/usr/bin/prog"); empty when unreadable.
std::string PlatGetProgramName();

// The files named by the arguments, as absolute paths, in order:
//  - options ("-x", "--name", "--name=value") are not files, and neither is
//    "-" alone or an empty argument; "--" ends the options, so every later
//    argument is a file, whatever it begins with;
//  - Qt's own options that take the next argument as their value, with one
//    dash or two ("-platform offscreen", "--display :1", "-style fusion"),
//    take it along, whatever it holds (unless it is "--"): it is no file
//    either;
//  - a "file:/" URI (host empty or "localhost") is its decoded local path,
//    up to a "?" or "#"; a URI of another host, or one that decodes to a
//    NUL, is skipped;
//  - a relative path is taken from the working folder; "." components and
//    doubled slashes are dropped (".." is kept: through a link it is not the
//    folder above).
// Whether a file exists is for the caller to find out.
std::vector<std::string> PlatGetCommandLineFiles();

// The same over given arguments and working folder.
std::vector<std::string> PlatCommandLineFiles(const std::vector<std::string>& args, const std::string& workingFolder);

// The files of the command line as a later start hands them to the editor
// already running (PlatInstance.h): chosen as PlatGetCommandLineFiles
// chooses them, a "file:/" URI passed on as given, a path made absolute
// from this process's working folder (the running editor has its own).
std::vector<std::string> PlatGetCommandLineHandOverItems();
std::vector<std::string> PlatCommandLineHandOverItems(const std::vector<std::string>& args,
                                                      const std::string& workingFolder);

// The files of items that another start handed over, which no one checked:
// a "file:/" URI and an absolute path become paths as PlatCommandLineFiles
// makes them; anything else is dropped (a relative path, whose folder is
// unknown here, an option such as "--version": nothing handed over is read
// as one), as is an item holding a NUL.
std::vector<std::string> PlatHandedOverFiles(const std::vector<std::string>& items);
// The local path of a "file:/" URI as above, its %-escapes decoded to the
// bytes they stand for; false for another host or a NUL.
bool PlatFileUriToPath(const std::string& uri, std::string* path);
// A "file://" URI of an absolute path that gives back its very bytes:
// everything but letters, digits, "-._~" and "/" is %-escaped.
std::string PlatPathToFileUri(const std::string& path);

// The value Qt's option name ("platform", "display": without its dashes)
// is given among the arguments before any "--", read by the same rules as
// the files are, so that a value is never a file as well; the last one
// counts. Empty when the option is not there, or has no value.
std::string PlatCommandLineToolkitValue(const std::vector<std::string>& args, const char* name);

// The arguments for Qt to take its own options from: those before any "--"
// (what follows it is files, whatever they are named).
std::vector<std::string> PlatCommandLineToolkitArguments(const std::vector<std::string>& args);

// True when an option stands among the arguments before any "--".
bool PlatCommandLineHasOption(const std::vector<std::string>& args, const std::string& option);
