#pragma once
// One visitor for std::visit made of several lambdas, one per alternative:
//
//   std::visit(Overloaded{[](const Text& text) { ... }, [](const Key& key) { ... }}, value);

namespace tessel {

template <class... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };
template <class... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

} // namespace tessel
