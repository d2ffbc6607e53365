-- Added after databases were made with the schema before it: new objects go
-- into a file of their own at the end (see 92_user_groups_view.sql).

SET TERM ^ ;

-- The certificate numbers of the deeds a contact is linked to, as the
-- contact's display columns keep them (CERTIFICATENBRS_DN and its upper-case
-- copy): each number once, without its zero fill, in order, joined by ", ".
-- Deeds without a number (empty, "n/a" or only zeros) are left out, and the
-- text stops before a number that would make it longer than the column.
-- Always one row; a contact without numbered deeds gets two empty texts.
create procedure QV_CONTACTS_CERTIFICATESFORID (CONTACTID integer)
returns (CERTIFICATENBRS_SHORT varchar(4000), CERTIFICATENBRS_SHORT_UPPER varchar(4000))
as
declare variable NBR varchar(16);
begin
  CERTIFICATENBRS_SHORT = '';
  for select distinct trim(leading '0' from trim(d.CERTIFICATENBR))
        from QV_CONTACTS_DEEDS cd
        join CEMDEED d on d.DEEDCEMCODE = cd.DEEDCEMCODE and d.DEEDNBR = cd.DEEDNBR
       where cd.CONTACT_ID = :CONTACTID
         and d.CERTIFICATENBR is not null
       order by 1
        into :NBR
  do
  begin
    if (NBR <> '' and upper(NBR) <> 'N/A') then
    begin
      if (CERTIFICATENBRS_SHORT = '') then
        CERTIFICATENBRS_SHORT = NBR;
      else if (char_length(CERTIFICATENBRS_SHORT) + 2 + char_length(NBR) <= 4000) then
        CERTIFICATENBRS_SHORT = CERTIFICATENBRS_SHORT || ', ' || NBR;
    end
  end
  CERTIFICATENBRS_SHORT_UPPER = upper(CERTIFICATENBRS_SHORT);
  suspend;
end^

SET TERM ; ^

commit;
