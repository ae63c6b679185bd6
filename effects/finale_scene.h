// The returning blob and the credits scroll, from 44 seconds to the end.
#pragma once

void DrawFinaleScene();
