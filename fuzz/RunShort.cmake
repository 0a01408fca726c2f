# One short fuzz run for ctest, from the seeds only: what it finds goes to a folder emptied
# first, so every run takes the same few seconds and the seeds in the tree stay as they are.
# cmake -DFUZZER=<target> -DSEEDS=<dir> -DWORK=<dir> -DSECONDS=<n> -P RunShort.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=4096
          -artifact_prefix=${WORK}/ ${WORK}/corpus ${SEEDS}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(GLOB found ${WORK}/crash-* ${WORK}/leak-* ${WORK}/timeout-* ${WORK}/oom-*)
  message(FATAL_ERROR "${FUZZER} failed (${status}); the input: ${found}")
endif()
