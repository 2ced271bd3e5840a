#pragma once
// Every operation of the service, one function each, raising the ZIRudo::Network exceptions.

#include "ZIRudo/network_api_activation.h"
#include "ZIRudo/network_api_client_data.h"
#include "ZIRudo/network_api_downloads.h"
#include "ZIRudo/network_api_feed.h"
#include "ZIRudo/network_api_focus.h"
#include "ZIRudo/network_api_records.h"
#include "ZIRudo/network_api_uploads.h"
#include "ZIRudo/network_user_global_state.h"
