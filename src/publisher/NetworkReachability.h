#pragma once
// Whether the device has a network to reach the advertising through: some interface other than the
// loopback is up and carries an address.
[[nodiscard]] bool HasNetworkInterfaceUp();
