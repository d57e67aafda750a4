// The Linux multimedia backend: "cdaudio" and "MPEGVideo" devices and the sound player on
// one SDL2_mixer output. Environment of this layer, read when the CD is opened:
//   VORTAN_CD_DEVICE  the CD drive or disc image (e.g. a .cue file) that "cdaudio" plays;
//                     unset or empty: libcdio's default drive.
// SDL's own variables (SDL_AUDIODRIVER, ...) choose the sound driver.
#pragma once
#include <memory>
#include "platform/port/multimedia.h"

namespace platform::linux_multimedia {

// Devices open on first use; none is left open or sounding once the backend is gone.
std::unique_ptr<Multimedia_Backend> Start();

}  // namespace platform::linux_multimedia
