// The link-time part of the port: services with one implementation per system, chosen by
// what the program links rather than by a table. Each line: the header, what it declares,
// and its implementers (the fake backend links the ones of the system it runs on).
//
//   platform/files.h              files, folders, their attributes and one listing of a folder
//                                 linux/system/files.cpp          win32/system/files.cpp
//   platform/pictures.h           Load_Picture and its decoders, run apart from the program
//                                 linux/pictures/pictures.cpp     win32/pictures/pictures.cpp
//                                 (+ sandbox.cpp, wmf_render.cpp)   (+ sandbox.cpp)
//   platform/codepage.h           the ANSI code page (932) to and from UTF-16
//                                 linux/system/codepage.cpp       win32/system/codepage.cpp
//   platform/port/profile_store.h a profile file's bytes: read whole, versioned, replaced at once
//                                 linux/system/profile_store.cpp  win32/system/profile_store.cpp
//   platform/port/system_pages.h  zeroed pages for screen-sized buffers
//                                 linux/system/pages.cpp          win32/system/pages.cpp
//
// The two tables of the port are port/backend.h (display, input, clock, system dialogs) and
// port/multimedia.h (commands to sound devices, the sound player).
#pragma once
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/pictures.h"
#include "profile_store.h"
#include "system_pages.h"
