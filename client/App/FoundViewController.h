#pragma once

// The discovery home lives with the discovery screens; the tab bar includes it from here.
#include "client/Found/Controllers/FoundViewController.h"
