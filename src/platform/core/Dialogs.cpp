#include "platform/core/Dialogs.h"
