// Sound playback in place of the sound library: one stream per sound, handle 0
// for a sound that cannot be played, nothing reported. Without a sound device
// everything plays silently and nothing blocks.
#pragma once
#include <cstdint>

namespace vcl {

using HSTREAM = std::uint32_t;

bool BASS_Init(int device, std::uint32_t freq, std::uint32_t flags, void* window, void* clsid);
bool BASS_Free();
// fileName: cp1251, Windows-style paths allowed. 0 on failure.
HSTREAM BASS_StreamCreateFile(bool memory, const char* fileName, std::uint64_t offset,
                              std::uint64_t length, std::uint32_t flags);
bool BASS_ChannelPlay(HSTREAM handle, bool restart);
bool BASS_ChannelStop(HSTREAM handle);
bool BASS_StreamFree(HSTREAM handle);
bool BASS_ChannelIsActive(HSTREAM handle);  // for tests: playing now

}  // namespace vcl
