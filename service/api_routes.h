#pragma once

namespace zentlow_service {

class ClientRoutes;
class Store;

// The client's exchanges, by area.
void register_activation_routes(ClientRoutes& routes, Store& store);
void register_sync_routes(ClientRoutes& routes, Store& store);
void register_focus_routes(ClientRoutes& routes, Store& store);
// Last, since it also takes the Assistant page's posts to paths of its own choosing.
void register_upload_routes(ClientRoutes& routes, Store& store);

}  // namespace zentlow_service
