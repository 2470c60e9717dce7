#include "platform/core/ValueStream.h"
