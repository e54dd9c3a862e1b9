# The benchmark: tanukei-bench drives the real main window offscreen on generated ledgers of several
# sizes, beside the sqlite3 command-line tool on the same files, and prints one table.
add_executable(tanukei-bench
  benchmain.cpp
  benchfolder.h benchfolder.cpp
  benchseams.h
  measure.h measure.cpp
  pagecheck.h pagecheck.cpp
  referencepipeline.h referencepipeline.cpp
  resulttable.h resulttable.cpp
  sizerun.h sizerun.cpp
  windowbench.h windowbench.cpp
)
target_link_libraries(tanukei-bench PRIVATE tanukei_benchsupport tanukei Qt6::Test)
target_compile_definitions(tanukei-bench PRIVATE TANUKEI_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")
