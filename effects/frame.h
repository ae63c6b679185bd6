// The composition of one frame: clear, background, the scene the clock chooses.
#pragma once

void RenderFrame();
void DrawFrameSquare(float halfWidth, float halfHeight);
