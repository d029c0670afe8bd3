#pragma once

#include "gameplay/popups/ReplayPopupController.h"
