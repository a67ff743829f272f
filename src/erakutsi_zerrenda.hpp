#pragma once

namespace zerrenda {

// The program: a heading line, then the squares of 1 to 20 side by side in
// 11-column fields. The last line is left open; the end of the run completes it.
void erakutsi_zerrenda();

}  // namespace zerrenda
