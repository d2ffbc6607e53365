-- Views of the golden test.
create view QV_LIST_TEST (STATUSCODE, STATUSNAME) as
  select STATUSCODE, STATUSNAME from CEMSTAT;
