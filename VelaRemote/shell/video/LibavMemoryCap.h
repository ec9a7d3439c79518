// The largest single block libavutil hands out in this process. libavformat
// believes the sizes a camera announces (an RTSP body of up to 2 GB) and its
// H.264 parser grows one buffer for as long as a frame has not ended, so each
// could take the program's memory; with the cap such an allocation fails and
// the stream fails with it.
//
// The cap is process-wide and holds for libvlc's decoders too, which use the
// same libavutil. The largest block a real stream needs is a decoded picture's
// plane: 9.0 MiB when libavformat probes a 4096 x 2304 stream (libvlc decodes
// into its own pictures and asked for 2.3 MiB at most), 33 MB for an 8K one.
// 64 MiB leaves a margin over both.
#pragma once

#include <cstddef>

inline constexpr std::size_t kLibavAllocationCap = std::size_t{64} << 20;

// Sets the cap; called before libavutil is first used (a libvlc instance
// made, an RTSP session opened). Any thread, any number of times.
void CapLibavAllocations();
