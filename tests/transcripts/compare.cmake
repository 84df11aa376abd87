# Plays DIR/NAME.in through the plain console and compares the output with
# DIR/NAME.out byte for byte. NAME.seed gives the seed (1 when there is none);
# NAME.args the words after it, instead of "no" (an empty file: the title shows).
# PROGRAM is the game; the output is kept as WORK/NAME.actual (WORK, when not
# given, is the directory the script runs in).
if(NOT WORK)
  set(WORK ${CMAKE_CURRENT_BINARY_DIR})
endif()
set(seed 1)
if(EXISTS ${DIR}/${NAME}.seed)
  file(STRINGS ${DIR}/${NAME}.seed seed LIMIT_COUNT 1)
endif()
set(args no)
if(EXISTS ${DIR}/${NAME}.args)
  file(READ ${DIR}/${NAME}.args args)
  separate_arguments(args UNIX_COMMAND "${args}")
endif()
execute_process(
  COMMAND ${PROGRAM} --plain --seed ${seed} ${args}
  INPUT_FILE ${DIR}/${NAME}.in
  OUTPUT_FILE ${WORK}/${NAME}.actual
  RESULT_VARIABLE rc
  TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit status ${rc}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${NAME}.actual ${DIR}/${NAME}.out
  RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  execute_process(COMMAND diff -u ${DIR}/${NAME}.out ${WORK}/${NAME}.actual)
  message(FATAL_ERROR "transcript ${NAME} differs")
endif()
