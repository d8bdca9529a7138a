// Must not compile: the game sees nothing of the main window's room.
#include "app/recordkeeper.h"
