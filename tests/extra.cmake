# Suites that need helper programs of their own.
add_subdirectory(reliability)
