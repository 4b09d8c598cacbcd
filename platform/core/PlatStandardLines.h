#pragma once
// The program's standard error and standard output: every line any part
// of the program says there goes through here, to one writer thread of
// the process for each (PlatLineOutput), so that no thread of ours ever
// waits for its reader, however slow, stopped or gone it is (a pipe that
// nobody reads, a service whose log reader hangs), and no line is ever cut
// by another. The status log's echo is a kind of line of its own on the
// standard output's writer (PlatStandardOutput). The lines go out whole,
// once each, in the order they were put; past the writer's bound they are
// left out and counted, and once there is room again a line says how
// many. Each output, and each kind of line, keeps its own order: a line
// said on one before a line said on the other may come after it.
//
// Each line is made one line of printable text, as a line of the status
// log is (PlatOneLineText): a name from outside in it (a folder, a file,
// a variable of the environment) can neither break it in two nor reach a
// terminal as a command. The newline that ends it is ours.
//
// Each writer starts with its first line and writes to descriptor 2 (or
// 1) as it points when the line goes out (never a copy of it). The end of the
// process (exit, a return from main) waits for what was put until it is
// written, or nothing has gone out for PlatLineOutput::kFinishIdleMs (both
// outputs waited for at once, with one deadline); a path that ends with
// _exit calls PlatStandardLinesFinish first. A line put
// after that end is waited for the same way, unless the end gave up on
// the reader. A child forked from the process writes its lines itself
// (the writer's thread is not in it).
//
// Threads: any. Nothing here throws but std::bad_alloc.

#include <string>

class PlatLineOutput;

// The text as one printable line, and its newline, on the standard error.
void PlatErrorLine(const std::string& text);
// The same, formatted as printf formats.
void PlatErrorPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The text as one printable line, and its newline, on the standard output.
void PlatOutputLine(const std::string& text);

// The standard output's writer, for a kind of line of its own (the
// status log's echo); in the process that first asked for it.
PlatLineOutput& PlatStandardOutput();

// Waits until every line put so far on either output, of any kind, is
// written, that output has failed, or nothing has gone out on it for
// PlatLineOutput::kFinishIdleMs, both outputs at once; an output an end
// before gave up on is waited for only while it takes lines again. True
// when every line was written.
bool PlatStandardLinesFinish();
