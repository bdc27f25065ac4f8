// Sound playback in place of the sound library: one stream per sound, handle 0
// for a sound that cannot be played, nothing reported. Without a sound device
// everything plays silently and nothing blocks. Sounds play on threads of
// their own and go on while the calling thread is busy.
#pragma once
#include <cstdint>
#include <string>

namespace vcl {

using HSTREAM = std::uint32_t;

// Opens the output; false when no output device could be had (streams are
// then made all the same and play into silence) or when it is open already.
bool BASS_Init(int device, std::uint32_t freq, std::uint32_t flags, void* window, void* clsid);
bool BASS_Free();  // stops and frees every stream
// fileName: cp1251, Windows-style paths allowed. 0 before BASS_Init, for a
// missing file, and for a file found not to hold a sound it can decode (the
// decision waits a few seconds at most; a file still undecided by then gets a
// stream that may play nothing). Only whole files (memory false, offset and
// length 0).
HSTREAM BASS_StreamCreateFile(bool memory, const char* fileName, std::uint64_t offset,
                              std::uint64_t length, std::uint32_t flags);
// Not of the sound library: says that a stream for this file is likely to be
// created soon, so that the media framework starts loading it now, beside the
// caller's other work. The stream created later for the same, unchanged file
// takes that load over; it decides and behaves exactly as without the hint.
// A hint not taken up is dropped by the next one or by BASS_Free.
void PrepareSoundFile(const std::string& fileName);
bool BASS_ChannelPlay(HSTREAM handle, bool restart);  // a stopped stream goes on where it was
bool BASS_ChannelStop(HSTREAM handle);
bool BASS_StreamFree(HSTREAM handle);
bool BASS_ChannelIsActive(HSTREAM handle);  // for tests: playing now

}  // namespace vcl
