/*
 * Holds the type-independent half of the singleton machinery: readable type names, log messages
 * and the disposal of surplus copies. The header's templates get the class name from FullTypeName
 * once, cache it, and pass it to the log functions.
 */
#include "framework/singleton/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace rh::singleton_detail {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the pointer must release it with free,
    // not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    // If demangling fails, the raw mangled name still identifies the type in the logs.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

void LogMoreThanOne(const std::string& fullName) {
    Log::Warning("There is more than one instance of Singleton of type \"" + fullName +
                 "\". Keeping the first. Destroying the others.");
}

void LogEmptyTemplateName(const std::string& fullName) {
    Log::Warning("The template name of the Singleton is empty, so no instance can be created for " + fullName);
}

void LogMissingTemplate(LogLevel level, const std::string& fullName, std::string_view templateName) {
    Log::Write(level, "There is no template of Singleton " + fullName + ". Place one named \"" +
                          std::string(templateName) + "\" among the loadable resources.");
}

void LogTemplateWithoutComponent(std::string_view templateName, const std::string& fullName) {
    Log::Error("The template \"" + std::string(templateName) + "\" has no " + fullName +
               " component, so no instance can be created");
}

void LogCreated(const std::string& fullName, const GameObject& go) {
    Log::Info("Singleton " + fullName + " created on \"" + go.name() + "\"");
}

void DestroyCopy(Component* copy, const Component* kept) {
    if (!copy) return;
    // Destroying a shared object would take the kept component with it, so only the copy goes.
    // With nothing kept, the copy's whole object goes.
    if (kept && copy->gameObject() == kept->gameObject()) {
        Destroy(copy);
    } else {
        Destroy(copy->gameObject());
    }
}

}  // namespace rh::singleton_detail
