/* A module another user planted where a drawing module might be looked
   for: loading it runs its constructor, which leaves a mark in the current
   folder. The module tests check that the mark never appears. */
#include <stdio.h>

__attribute__((constructor)) static void Planted(void) {
  FILE* mark = fopen("planted-module-ran", "w");
  if (mark) {
    fputs("the planted module ran\n", mark);
    fclose(mark);
  }
}

const void* zr_drawing_table(void) { return 0; }
