// Must not compile: the table's messages see nothing of the session that uses them.
#include "net/session/tnetwork.h"
