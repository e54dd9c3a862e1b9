# Checks that every folder of the program includes only from the folders it may include:
#   cmake -DROOT=<source folder> -P cmake/CheckIncludes.cmake
# The table is the one in docs/architecture.md. The core folders stand in the order text, platform,
# settings, ledger, totals, links, publish, csv, and each may include those before it. A folder's
# ui/ may include its own core folder, the core folders before it and the ui folders before it in
# the order platform/ui, settings/ui, ledger/ui, totals/ui, publish/ui, links/ui, csv/ui. app/ is the
# roof and includes anything.

cmake_minimum_required(VERSION 3.25)

set(allowed_text "text")
set(allowed_platform "text;platform")
set(allowed_settings "text;platform;settings")
set(allowed_ledger "text;platform;settings;ledger")
set(allowed_totals "text;platform;settings;ledger;totals")
set(allowed_links "text;platform;settings;ledger;totals;links")
set(allowed_publish "text;platform;settings;ledger;totals;links;publish")
set(allowed_csv "text;platform;settings;ledger;totals;links;publish;csv")
set(allowed_platform/ui "text;platform;platform/ui")
set(allowed_settings/ui "text;platform;settings;platform/ui;settings/ui")
set(allowed_ledger/ui "text;platform;settings;ledger;platform/ui;settings/ui;ledger/ui")
set(allowed_totals/ui "text;platform;settings;ledger;totals;platform/ui;settings/ui;ledger/ui;totals/ui")
set(allowed_publish/ui
    "text;platform;settings;ledger;totals;links;publish;platform/ui;settings/ui;ledger/ui;totals/ui;publish/ui")
set(allowed_links/ui
    "text;platform;settings;ledger;totals;links;platform/ui;settings/ui;ledger/ui;totals/ui;publish/ui;links/ui")
set(allowed_csv/ui
    "text;platform;settings;ledger;totals;links;publish;csv;platform/ui;settings/ui;ledger/ui;totals/ui;publish/ui;links/ui;csv/ui")
set(allowed_app
    "text;platform;settings;ledger;totals;links;publish;csv;platform/ui;settings/ui;ledger/ui;totals/ui;publish/ui;links/ui;csv/ui;app")
set(folders text platform settings ledger totals links publish csv platform/ui settings/ui ledger/ui totals/ui publish/ui
            links/ui csv/ui app)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source folder> -P CheckIncludes.cmake")
endif()

# The folder a path names: "ledger/ui/x.h" is ledger/ui, "ledger/x.h" is ledger.
function(folder_of path out)
  string(REGEX MATCH "^[a-z]+/ui/" ui "${path}")
  if(ui)
    string(REGEX REPLACE "/$" "" folder "${ui}")
  else()
    string(REGEX MATCH "^[a-z]+" folder "${path}")
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

set(faults 0)
foreach(folder ${folders})
  file(GLOB sources RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
      if(NOT included MATCHES "/")
        continue() # generated files (moc) and files beside the source
      endif()
      folder_of("${included}" target)
      if(NOT target IN_LIST folders)
        message(SEND_ERROR "${source}: includes ${included}, which is in no program folder")
        math(EXPR faults "${faults} + 1")
      elseif(NOT target IN_LIST allowed_${folder})
        message(SEND_ERROR "${source}: ${folder}/ may not include ${included} (${target}/)")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) cross the layers")
endif()
message(STATUS "Every include keeps to the layers")
