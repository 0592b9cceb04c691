#pragma once
// The canvas routines written cell by cell and byte by byte, exactly as the painted results
// are defined. They are the yardstick the fast routines of PaintBuffer are tested and timed
// against; the fast stamp falls back on them for brush values its span table cannot hold.
#include "canvas/PaintBuffer.h"

namespace game::literal {

/// Circle stamp over every cell of the brush square, one division per cell; no countdown.
void stampCircle(PaintBuffer& buf, int x, int y);
/// Circle restore from the clearing image over every cell; no countdown.
void stampErase(PaintBuffer& buf, int x, int y);
/// stampCircle, then the literal countdown.
void drawCircle(PaintBuffer& buf, int x, int y);
/// Custom stamp pixel by pixel, then the literal countdown.
void drawCustomBrush(PaintBuffer& buf, int px, int py);
/// Line walk with literal circle stamps.
void drawLine(PaintBuffer& buf, int startX, int startY, int endX, int endY);
/// Line walk with literal custom stamps (float points, truncated).
void drawLineWithBrush(PaintBuffer& buf, float startX, float startY, float endX, float endY);
/// Line walk with literal restores (float points, truncated).
void eraseWithImageLine(PaintBuffer& buf, float startX, float startY, float endX, float endY);
/// The countdown with a full recount of every alpha byte.
void checkAlphaPrecentage(PaintBuffer& buf);
/// The coverage value from a full recount.
float coverageValue(const PaintBuffer& buf);

}  // namespace game::literal
