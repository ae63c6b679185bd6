/* The ceiling of the whole-run benchmark: one full-screen quad textured the way the demo
   textures its surfaces (a mipmapped 64 x 64 picture, linear filters, depth test on), cleared
   and swapped as fast as the GL goes, in a fullscreen window like the demo's, for the given
   seconds, at the given size: textured_quad [SECONDS [WIDTH HEIGHT [QUAD_WIDTH QUAD_HEIGHT]]].
   With a quad size the quad fills only that much, centred, as the demo's picture fills a
   wider screen between its bars. */
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL2/SDL.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  const Uint32 seconds = argc > 1 ? (Uint32)atoi(argv[1]) : 10;
  const int width = argc > 3 ? atoi(argv[2]) : 800;
  const int height = argc > 3 ? atoi(argv[3]) : 600;
  const int quadWidth = argc > 5 ? atoi(argv[4]) : width;
  const int quadHeight = argc > 5 ? atoi(argv[5]) : height;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    SDL_Log("textured_quad: %s", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_Window* window =
      SDL_CreateWindow("textured quad", 0, 0, width, height,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_BORDERLESS);
  SDL_GLContext context = window != NULL ? SDL_GL_CreateContext(window) : NULL;
  if (context == NULL) {
    SDL_Log("textured_quad: %s", SDL_GetError());
    return 1;
  }
  static unsigned char pixels[64 * 64 * 3];
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      unsigned char* p = pixels + 3 * (y * 64 + x);
      p[0] = (unsigned char)(x * 4);
      p[1] = (unsigned char)(y * 4);
      p[2] = (unsigned char)(((x ^ y) & 8) != 0 ? 200 : 40);
    }
  }
  GLuint texture;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gluBuild2DMipmaps(GL_TEXTURE_2D, 3, 64, 64, GL_RGB, GL_UNSIGNED_BYTE, pixels);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_DEPTH_TEST);
  glViewport((width - quadWidth) / 2, (height - quadHeight) / 2, quadWidth, quadHeight);
  const Uint32 start = SDL_GetTicks();
  while (SDL_GetTicks() - start < seconds * 1000) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {}
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-1, -1, 0);
    glTexCoord2f(4, 0);
    glVertex3f(1, -1, 0);
    glTexCoord2f(4, 3);
    glVertex3f(1, 1, 0);
    glTexCoord2f(0, 3);
    glVertex3f(-1, 1, 0);
    glEnd();
    SDL_GL_SwapWindow(window);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
