// A build folder's files are not the tree's.
#include <SDL.h>
