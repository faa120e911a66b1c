// The Direct3D headers, apart from the rest because they are large and few files need them.
#pragma once

#include "platform/win32.h"

// clang-format off
#include <d3d9.h>
#include <dxva2api.h>
#include <d3d11_4.h>
#include <d3d10.h>
// clang-format on
