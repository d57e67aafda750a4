// Error codes of this layer's multimedia command interpreter, and their texts.
#pragma once
#include <cstdint>

namespace platform::mci {

enum Error : uint32_t {
  Ok = 0,
  Unknown_Command = 257,   // the first word is no command
  Not_Open,                // no device is open under that name
  Bad_Keyword,             // a word the command does not take here
  Missing_Value,           // a keyword without its value, or no device name
  Unclosed_Quote,
  Unknown_Device_Type,
  Already_Open,            // the name is taken by an open device
  No_Drive,                // the CD drive or disc image cannot be opened
  Not_Ready,               // no disc in the drive
  Out_Of_Range,            // a track or position outside the disc
  Bad_Position,            // a position or number that cannot be read
  Cannot_Open_File,        // missing, unreadable, or no decoder for it
  No_Audio_Device,
  Read_Failed,
  Unsupported,             // a valid command this device does not offer
};

// The text of one of the codes above; null for any other code.
const char* Error_Text(uint32_t error);

}  // namespace platform::mci
