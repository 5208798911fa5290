#pragma once

// The fault kinds are part of the server's public face.
#include "server/SchoolServer.h"
