#include "mixer_help.h"
#include "inletmixerfwd.h"
