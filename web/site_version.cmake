# Writes the site's service worker, SITE/sw.js, from TEMPLATE: the list of the site's
# files and a version that is a hash of all of them, so that any change to any file is a
# new version, and a new version's worker replaces the kept files whole.
#   cmake -DSITE=<site folder> -DTEMPLATE=<service_worker.js.in> -P site_version.cmake
# Run after every build of the site; sw.js is rewritten only when it changes.
file(GLOB_RECURSE names RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM names sw.js)
list(SORT names)
set(hashes "")
set(SITE_FILES "")
foreach(name ${names})
  if(IS_DIRECTORY ${SITE}/${name})
    continue()
  endif()
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
  string(APPEND SITE_FILES "  \"${name}\",\n")
endforeach()
string(SHA256 SITE_VERSION "${hashes}")
string(SUBSTRING ${SITE_VERSION} 0 16 SITE_VERSION)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
