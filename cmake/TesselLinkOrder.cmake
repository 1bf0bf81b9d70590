# tessel_link_order(<out var> <targets...>)
# Orders the targets for a static link line such as tesselcore.pc's: each target before every
# target of the list that it links, directly or through other targets of the list. The graph is
# read from the targets' LINK_LIBRARIES and INTERFACE_LINK_LIBRARIES, so the order follows what
# each target links and not the order in which the targets were added. Links to targets outside
# the list (ICU, MeCab, tessel_options) are not followed. A cycle among the targets is fatal: a
# static link line cannot list such libraries once each.
function(tessel_link_order out)
  set(_tessel_link_targets ${ARGN})
  set(_tessel_link_visited)
  set(_tessel_link_order)
  foreach(target IN LISTS _tessel_link_targets)
    _tessel_link_order_visit(${target} "")
  endforeach()
  set(${out} ${_tessel_link_order} PARENT_SCOPE)
endfunction()

# The targets of the list that `target` links directly, in the order it names them.
function(_tessel_direct_links out target)
  set(links)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(private_links ${target} LINK_LIBRARIES)
    if(private_links)
      list(APPEND links ${private_links})
    endif()
  endif()
  get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
  if(interface_links)
    list(APPEND links ${interface_links})
  endif()

  set(direct)
  foreach(link IN LISTS links)
    # A static library's private links appear as $<LINK_ONLY:…> in its interface; links made in
    # the build tree only, as $<BUILD_INTERFACE:…>. Other expressions and the "::@" markers of
    # links made from another directory name none of our targets.
    string(REGEX REPLACE "^\\$<(LINK_ONLY|BUILD_INTERFACE):([^$<>]+)>$" "\\2" link "${link}")
    if(NOT TARGET "${link}")
      continue()
    endif()
    get_target_property(aliased ${link} ALIASED_TARGET)
    if(aliased)
      set(link ${aliased})
    endif()
    if(link IN_LIST _tessel_link_targets AND NOT link IN_LIST direct)
      list(APPEND direct ${link})
    endif()
  endforeach()
  set(${out} ${direct} PARENT_SCOPE)
endfunction()

# Depth first: a target goes to the front of the order once everything it links is in it, so
# it ends up before all of them. `path` holds the targets being visited, to name a cycle.
function(_tessel_link_order_visit target path)
  if(target IN_LIST _tessel_link_visited)
    return()
  endif()
  if(target IN_LIST path)
    list(APPEND path ${target})
    list(JOIN path " -> " cycle)
    message(FATAL_ERROR "The libraries link each other in a cycle: ${cycle}")
  endif()
  list(APPEND path ${target})
  _tessel_direct_links(direct ${target})
  foreach(dependency IN LISTS direct)
    _tessel_link_order_visit(${dependency} "${path}")
  endforeach()
  list(APPEND _tessel_link_visited ${target})
  list(PREPEND _tessel_link_order ${target})
  set(_tessel_link_visited ${_tessel_link_visited} PARENT_SCOPE)
  set(_tessel_link_order ${_tessel_link_order} PARENT_SCOPE)
endfunction()
