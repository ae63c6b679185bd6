// The square outline drawn around the blob and around the cube star.
#pragma once

// A line loop of 3 x the picture's scale around the rectangle of those half sides at z = 0,
// drawn untextured; texturing is on again after it.
void DrawOutlineSquare(float halfWidth, float halfHeight);
