#pragma once
// See largeblocks.cpp: the program's operator new serves large blocks from huge pages.

namespace tessavo::ui {

// True when `block` (from operator new) is one of the large blocks.
bool is_large_block(void *block);

} // namespace tessavo::ui
