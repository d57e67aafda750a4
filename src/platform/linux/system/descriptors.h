// The process's own descriptors: the standard three always there, and none of the others
// handed on to a program started with exec (libraries open theirs without close-on-exec).
#pragma once

namespace platform::linux_system {

// Any of descriptors 0-2 that is closed is opened on /dev/null, so that the next descriptor
// opened (the X connection, a pipe) never takes its place and receives the program's warnings.
void Open_Standard_Descriptors();

// Every descriptor from 3 up becomes close-on-exec: called right before an exec.
void Close_Others_On_Exec();

}  // namespace platform::linux_system
