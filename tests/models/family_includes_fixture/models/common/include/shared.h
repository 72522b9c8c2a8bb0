#pragma once
#include "mixer_help.h"
