#pragma once

namespace zentlow_service {

class ClientRoutes;
class Store;

// The pages the client opens in the user's browser: signing in, the blocking pages, the
// support page, the download page and the activity report.
void register_web_pages(ClientRoutes& routes, Store& store);

}  // namespace zentlow_service
