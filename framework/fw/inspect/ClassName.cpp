/*
 * Demangles the runtime type name of a node and keeps what follows the last "::".
 */
#include "fw/inspect/ClassName.h"

#include "fw/scene/Node.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace fw::inspect {

std::string getClassName(const Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // The demangler allocates with malloc, hence std::free. If it fails, the mangled name is used
    // instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

} // namespace fw::inspect
