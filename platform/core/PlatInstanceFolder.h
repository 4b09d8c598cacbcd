#pragma once
// The user's private folder where a later start of the editor finds the one
// already running (PlatInstance.h), the lock whose holder is that editor,
// and the check of who is at the other end of a local socket. Qt-free: the
// parts the kernel decides, kept apart from the socket's Qt side.
//
// The folder, in this order of choice:
//   $TL2_INSTANCE_DIR          when set (tests and tools give each run its
//                              own, so that none meets a real user's editor
//                              or another test's);
//   $XDG_RUNTIME_DIR/tolvane2-editor   the session's private run-time folder;
//   /tmp/tolvane2-editor-<uid>         where the session has none.
// It is made with mode 0700 when missing, and used only when it is a folder
// (not a link) of this user that nobody else may enter: a folder that others
// could write into might hold a socket of theirs. Each reason why not names
// its folder or file apart from its words (PlatNote.h).
//
// Threads: any. Nothing here throws.

#include <sys/types.h>

#include <string>

#include "platform/core/PlatNote.h"

// The variable that names the folder for a run of its own.
constexpr char kPlatInstanceFolderVariable[] = "TL2_INSTANCE_DIR";

// The folder chosen from the variables' values (null: unset) for the user.
// False (and *why) for a TL2_INSTANCE_DIR that is not an absolute path; an
// XDG_RUNTIME_DIR that is not one counts as unset.
bool PlatInstanceChooseFolder(const char* instanceFolder, const char* runtimeFolder, uid_t uid, std::string* folder,
                              PlatNote* why);

// Makes the folder (mode 0700, its parent must exist) when it is missing,
// then checks it as above. False, with *why, when it cannot be used.
bool PlatInstanceMakeFolder(const std::string& folder, uid_t uid, PlatNote* why);

// Both of the above for this process's environment and user.
bool PlatInstanceFolder(std::string* folder, PlatNote* why);

// The socket and the lock file in the folder.
std::string PlatInstanceSocketPath(const std::string& folder);
std::string PlatInstanceLockPath(const std::string& folder);

// Takes the folder's lock without waiting. The lock is a flock on a file
// that is never removed; the kernel lets go of it when its holder's process
// ends, however it ends, so a killed editor blocks no later start. The
// holder writes its process id into the file (a decimal number and a
// newline). Returns the descriptor that holds it (>= 0), -1 when another
// process holds it, -2 (with *why) when the lock file cannot be opened.
int PlatInstanceTryLock(const std::string& folder, PlatNote* why);
// The process id the lock file names, when it names one that runs; else 0.
// For a start that cannot reach the holder at all (its queue of
// connections full) and still says which editor does not answer; only
// meaningful while the lock is held.
pid_t PlatInstanceLockHolder(const std::string& folder);
// Lets go of a lock that PlatInstanceTryLock gave (a negative value is
// ignored).
void PlatInstanceUnlock(int descriptor);

// True when the process at the other end of the connected local socket runs
// as uid (the kernel's record of the connecting process, SO_PEERCRED); its
// process id in *pid when given. False for anything but such a socket.
bool PlatSocketPeerIsUser(int descriptor, uid_t uid, pid_t* pid = nullptr);
