#pragma once

#include <QtGlobal>
#include <memory>
#include <typeinfo>

// The seam between the program and the desktop. Each service is a small interface in this
// folder; the Linux ones live in platform/linux and are installed by main() with
// installLinuxPlatform(); tests install fakes from tests/support before the first use.
namespace platform {

template <class Service>
std::shared_ptr<Service>& slot() {
    static std::shared_ptr<Service> service;
    return service;
}

template <class Service>
void install(std::shared_ptr<Service> service) {
    slot<Service>() = std::move(service);
}

template <class Service>
bool installed() {
    return slot<Service>() != nullptr;
}

template <class Service>
Service& get() {
    auto& service = slot<Service>();
    if (!service) qFatal("No platform service %s is installed", typeid(Service).name());
    return *service;
}

}  // namespace platform
