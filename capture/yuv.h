// The renderers' own colour conversion for 4:2:0 video: done where the frames are drawn, by
// several processes at once, it spares the encoder a serial pass and halves what the pipes carry.
#pragma once

#include <cstddef>
#include <cstdint>

// BT.709 studio-range luma and chroma of a frame: all of Y (width x height), then Cb, then Cr
// (each width / 2 x height / 2). Width and height are even.
std::size_t Yuv420Bytes(int width, int height);

// Converts two rows of the GL's BGRA pixels, top then bottom, into their two luma rows and
// their one row of each chroma. Chroma sits as 4:2:0 H.264 assumes when untagged: on the even
// columns ([1 2 1] across) and midway between the two rows.
void BgraRowsToYuv420(const std::uint8_t* top, const std::uint8_t* bottom, int width,
                      std::uint8_t* lumaTop, std::uint8_t* lumaBottom, std::uint8_t* cb,
                      std::uint8_t* cr);

// The same one column and one chroma at a time, from the given column of luma and sample of
// chroma on: the whole conversion from 0 and 0, and the reference that the vector code matches.
void BgraRowsToYuv420Reference(const std::uint8_t* top, const std::uint8_t* bottom, int width,
                               std::uint8_t* lumaTop, std::uint8_t* lumaBottom, std::uint8_t* cb,
                               std::uint8_t* cr, int fromColumn = 0, int fromSample = 0);
