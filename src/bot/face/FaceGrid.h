#pragma once

// The face's grid size: the "faceGridCols" setting when it names a validated grid, else 44.
// A value that is set but not validated is refused with a line on the bot log.
namespace PixelFace {
inline constexpr int defaultGridCols = 44;
int gridCols();
bool isValidatedGrid(int cols);
}  // namespace PixelFace
