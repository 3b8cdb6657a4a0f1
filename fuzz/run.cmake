# Orvane fuzz run: one libFuzzer target for a fixed count of runs over its seed corpus, as
# a test (fuzz/CMakeLists.txt). A crash, a sanitizer report or a broken property fails it;
# the input is kept in <WORK>/artifacts/<NAME>-*, the log in <WORK>/<NAME>.log.
#
# USAGE
#   cmake -DFUZZER=<program> -DNAME=<target> -DCORPUS=<seed folder> -DWORK=<folder>
#         -P fuzz/run.cmake
#   ORVANE_FUZZ_RUNS=<count> in the environment: the count of runs (20000 when unset).
#   New inputs go to a fresh <WORK>/work/<NAME>; the seed corpus is only read.
set(runs 20000)
if(DEFINED ENV{ORVANE_FUZZ_RUNS})
  set(runs "$ENV{ORVANE_FUZZ_RUNS}")
endif()
if(NOT runs MATCHES "^[0-9]+$")
  message(FATAL_ERROR "fuzz: the count of runs must be a whole number, not '${runs}'")
endif()
foreach(name FUZZER NAME CORPUS WORK)
  if(NOT ${name})
    message(FATAL_ERROR "fuzz: -D${name}= is needed")
  endif()
endforeach()

set(fresh ${WORK}/work/${NAME})
set(log ${WORK}/${NAME}.log)
file(REMOVE_RECURSE ${fresh})
file(MAKE_DIRECTORY ${fresh} ${WORK}/artifacts)
execute_process(
  COMMAND ${FUZZER} -runs=${runs} -max_len=4096 -seed=1
    -artifact_prefix=${WORK}/artifacts/${NAME}- ${fresh} ${CORPUS}
  OUTPUT_FILE ${log} ERROR_FILE ${log}
  RESULT_VARIABLE status)
file(REMOVE_RECURSE ${fresh})
file(STRINGS ${log} lines)
if(NOT status EQUAL 0)
  list(LENGTH lines count)
  math(EXPR first "${count} - 40")
  if(first LESS 0)
    set(first 0)
  endif()
  list(SUBLIST lines ${first} -1 tail)
  list(JOIN tail "\n" tail)
  message("${tail}")
  message(FATAL_ERROR "fuzz: ${NAME} failed (log: ${log}; input: ${WORK}/artifacts/)")
endif()
set(done "")
foreach(line IN LISTS lines)
  if(line MATCHES "Done [0-9]+ runs")
    set(done "${CMAKE_MATCH_0}")
  endif()
endforeach()
message("fuzz: ${NAME}: ${done}")
