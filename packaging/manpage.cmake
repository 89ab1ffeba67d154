# cmake -DINPUT=... -DOUTPUT=... -DGZIP=gzip [-DSCDOC=scdoc] -P manpage.cmake
# With SCDOC: INPUT (scdoc markup) becomes the manual page OUTPUT and OUTPUT.gz. Without it:
# INPUT is compressed to OUTPUT. Compressed with -n, so the same input gives the same bytes.
if(SCDOC)
    execute_process(COMMAND ${SCDOC} INPUT_FILE ${INPUT} OUTPUT_FILE ${OUTPUT}
        COMMAND_ERROR_IS_FATAL ANY)
    set(INPUT ${OUTPUT})
    set(OUTPUT ${OUTPUT}.gz)
endif()
execute_process(COMMAND ${GZIP} -9 -n -c ${INPUT} OUTPUT_FILE ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)
